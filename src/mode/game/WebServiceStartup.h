#pragma once
// The web services' start-up step (the "CCURLMgr" creation step): the
// transfer library, the service's code page for their texts, the hosts of
// clientinfo.xml and the data scripts' URL tables.
namespace tal {

bool CreateWebServices();
void DestroyWebServices();

}  // namespace tal
