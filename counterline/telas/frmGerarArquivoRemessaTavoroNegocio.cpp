/*
 * Writes the Itaú remittance into the configured folder without asking for a name; the generator
 * chooses the file and its name is returned to the base dialog.
 */
#include "counterline/telas/frmGerarArquivoRemessaTavoroNegocio.h"

#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "counterline/boletos/ArquivosOndrela.h"

QV_REGISTRA_TELA(TfrmGerarArquivoRemessaTavoroNegocio);

TfrmGerarArquivoRemessaTavoroNegocio::TfrmGerarArquivoRemessaTavoroNegocio(QWidget *parent)
    : TfrmRemessaOndrelaPai(true, QStringLiteral("Gerar Arquivo Remessa Itaú"), parent)
{
    AplicaMetadados(this);
}

QString TfrmGerarArquivoRemessaTavoroNegocio::Gera() { return ondrela::GeraRemessaItau(PastaDosArquivos, Avanco()).arquivo; }
