/*
 * Records a request for a quantity of titles and writes the text file of a request already
 * recorded. The constructor adds the competence and quantity rows and hands the base screen the
 * query and columns of its list. Generating checks the fields, stores the request and reloads the
 * list; no file is written at that point. Saving is a separate step that starts from the id of the
 * chosen row.
 */
#include "integrations/telas/frmGerarArquivoNEW.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/ui/IntegerEdt.h"
#include "integrations/seguradoras/ArquivosMAPFRE.h"
#include "integrations/telas/TelasSeguradoras.h"

#include <QDir>
#include <QFormLayout>
#include <QLineEdit>

QV_REGISTRA_TELA(TfrmGerarArquivoNEW);

TfrmGerarArquivoNEW::TfrmGerarArquivoNEW(QWidget *parent)
    : TfrmGerarArquivoMAPFRE("frmGerarArquivoNEW", QStringLiteral("Gerar Arquivo NEW"), QStringLiteral("Gerar Arquivo NEW (Solicitação de Títulos)"),
                             parent)
{
    AplicaMetadados(this);
    edtQtdTitulos = new TIntegerEdt(this);
    edtQtdTitulos->setObjectName(QStringLiteral("edtQtdTitulos"));
    edtQtdTitulos->setMaximumWidth(100);
    Formulario->addRow(QStringLiteral("Competência"), edtCompetencia);
    Formulario->addRow(QStringLiteral("Qtd. Titulos"), edtQtdTitulos);
    // The empty first argument means that no widget goes between the buttons and the list. Each
    // column's field must be among those the query selects, and idArquivo must be there too
    // because MontaLista reads it.
    Completa({},
             QStringLiteral("select idArquivo, nnArquivo, dtGeracao, nnRemessa, qtTitulos, cdCompetencia, cdCliente, cdPlano"
                            " from cntArquivoMAPFRE order by nnArquivo"),
             {{QStringLiteral("Número"), "nnArquivo"},
              {QStringLiteral("Competência"), "cdCompetencia"},
              {QStringLiteral("Dt. Geração"), "dtGeracao", true},
              {QStringLiteral("Nº Remessa"), "nnRemessa"},
              {QStringLiteral("Qtd. Títulos"), "qtTitulos"},
              {QStringLiteral("Cliente"), "cdCliente"},
              {QStringLiteral("Plano"), "cdPlano"}},
             480);
    PrimeiroCampo = edtQtdTitulos;
}

void TfrmGerarArquivoNEW::btnGerarArquivoClick()
{
    if (!telasseguradoras::ChecaCompetencia(edtCompetencia))
        return;
    // Zero and negative quantities stop here, before a request is recorded.
    if (edtQtdTitulos->Valor() <= 0) {
        Local->MSG_OK(QStringLiteral("Digite a quantidade de títulos a solicitar."), true);
        edtQtdTitulos->setFocus();
        return;
    }
    seguradoras::SolicitaTitulos(edtCliente->text().trimmed(), edtPlano->text().trimmed(), edtQtdTitulos->Valor(),
                                 edtCompetencia->text());
    MontaLista();
}

void TfrmGerarArquivoNEW::Salva(int id, const QString &pasta)
{
    // The request is read back by its id, so what is typed on the screen at that moment has no
    // part in the file.
    const seguradoras::SolicitacaoNEW s = seguradoras::LeSolicitacao(id);
    seguradoras::GravaArquivoTexto(QDir(pasta).filePath(seguradoras::NomeArquivoNEW(s)), seguradoras::LinhasNEW(s));
}

void TfrmGerarArquivoNEW::Exclui(int id)
{
    seguradoras::ExcluiSolicitacao(id);
}
