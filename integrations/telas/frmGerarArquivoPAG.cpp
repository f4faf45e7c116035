/*
 * Records a payment file for a draw date, a title value and a competence, and writes the text of a
 * file already recorded. Generation validates the three fields in turn, stopping at the first bad
 * one with the focus on it, and then calls GeraPAG and reloads the list. Saving reads the record
 * and its titles by id, without using the fields on the screen. Both share the progress bar and
 * the status label, which move when the work is done and not title by title.
 */
#include "integrations/telas/frmGerarArquivoPAG.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "integrations/seguradoras/ArquivosMAPFRE.h"
#include "integrations/telas/TelasSeguradoras.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

QV_REGISTRA_TELA(TfrmGerarArquivoPAG);

TfrmGerarArquivoPAG::TfrmGerarArquivoPAG(QWidget *parent)
    : TfrmGerarArquivoMAPFRE("frmGerarArquivoPAG", QStringLiteral("Gerar Arquivo PAG"), QStringLiteral("Gerar Arquivo PAG (Registro de títulos pagos)"),
                             parent)
{
    AplicaMetadados(this);
    // The competence goes in a nested row so that its note can stand beside it; the stretch keeps
    // both to the left.
    auto *comp = new QHBoxLayout;
    comp->addWidget(edtCompetencia);
    comp->addWidget(new QLabel(QStringLiteral("(*) Mês de pagamento das parcelas"), this));
    comp->addStretch();
    Formulario->addRow(QStringLiteral("Competência (*)"), comp);
    edtSorteio = telasseguradoras::Mascara(this, "edtSorteio", QStringLiteral("!99/99/9999;_"));
    Formulario->addRow(QStringLiteral("Sorteio"), edtSorteio);
    edtValorTitulo = telasseguradoras::Texto(this, "edtValorTitulo", QStringLiteral("0,02880"));
    edtValorTitulo->setAlignment(Qt::AlignRight);
    Formulario->addRow(QStringLiteral("Valor do título"), edtValorTitulo);
    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setValue(0);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    // The bar and the label must exist before this call, since Completa places them between the
    // buttons and the list.
    Completa({pbProgresso, lblStatus},
             QStringLiteral("select idArquivo, nnArquivo, dtSorteio, dtGeracao, nnRemessa, cdCliente, cdPlano"
                            " from cntArquivoMAPFRE_PAG order by nnArquivo"),
             {{QStringLiteral("Número"), "nnArquivo"},
              {QStringLiteral("Sorteio"), "dtSorteio", true},
              {QStringLiteral("Dt. Geração"), "dtGeracao", true},
              {QStringLiteral("Nº Remessa"), "nnRemessa"},
              {QStringLiteral("Cliente"), "cdCliente"},
              {QStringLiteral("Plano"), "cdPlano"}},
             560);
    PrimeiroCampo = edtSorteio;
}

void TfrmGerarArquivoPAG::btnGerarArquivoClick()
{
    if (!telasseguradoras::ChecaCompetencia(edtCompetencia))
        return;
    const QDate sorteio = QDate::fromString(edtSorteio->text(), QStringLiteral("dd/MM/yyyy"));
    // A day such as 31/02, or a date left incomplete, gives an invalid QDate. The year test then
    // refuses real dates outside 1900 to 2100, such as one in 1899.
    if (!sorteio.isValid() || sorteio.year() < 1900 || sorteio.year() > 2100) {
        Local->MSG_OK(QStringLiteral("A data de sorteio digitada é inválida."), true);
        edtSorteio->setFocus();
        return;
    }
    const auto valor = seguradoras::ValorTitulo(edtValorTitulo->text());
    // The empty result is tested first because `*valor` may be read only when there is a value.
    if (!valor || *valor <= 0) {
        Local->MSG_OK(QStringLiteral("Digite um valor do título válido."), true);
        edtValorTitulo->setFocus();
        return;
    }
    // GeraPAG gets the address of this count, and the bar is sized from it after the call.
    int qt = 0;
    pbProgresso->setValue(0);
    lblStatus->clear();
    seguradoras::GeraPAG(sorteio, edtCliente->text().trimmed(), edtPlano->text().trimmed(), *valor, edtCompetencia->text(), &qt);
    // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator, so a count of 0
    // still gets a maximum of 1; 12 titles give 12.
    pbProgresso->setMaximum(qMax(1, qt));
    telasseguradoras::Avanca(pbProgresso, lblStatus, qt);
    Local->MSG_OK(QStringLiteral("Geração concluída!"));   // the bar stays full: the run is done
    MontaLista();
}

void TfrmGerarArquivoPAG::Salva(int id, const QString &pasta)
{
    const seguradoras::ArquivoPAG a = seguradoras::LePAG(id);
    int maiorLote = 0;
    // This call also receives the address of maiorLote, so it has to come before LinhasPAG, which
    // takes that number together with the titles.
    const QList<seguradoras::TituloPAG> titulos = seguradoras::TitulosDoPAG(id, &maiorLote);
    pbProgresso->setValue(0);
    pbProgresso->setMaximum(qMax(1, int(titulos.size())));
    // The folder and the name made from the record are joined by QDir, so `pasta` needs no
    // trailing separator.
    seguradoras::GravaArquivoTexto(QDir(pasta).filePath(seguradoras::NomeArquivoPAG(a)), seguradoras::LinhasPAG(a, titulos, maiorLote));
    telasseguradoras::Avanca(pbProgresso, lblStatus, titulos.size());
    Local->MSG_OK(QStringLiteral("Geração concluída!"));   // the bar stays full: the run is done
}

void TfrmGerarArquivoPAG::Exclui(int id)
{
    seguradoras::ExcluiPAG(id);
}
