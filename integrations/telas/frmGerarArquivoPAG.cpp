#include "integrations/telas/frmGerarArquivoPAG.h"

#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "core/ui/MessageSink.h"
#include "integrations/seguradoras/ArquivosMAPFRE.h"
#include "integrations/telas/TelasSeguradoras.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmGerarArquivoPAG);

TfrmGerarArquivoPAG::TfrmGerarArquivoPAG(QWidget *parent) : TfrmSimples(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmGerarArquivoPAG"));
    setWindowTitle(QStringLiteral("Gerar Arquivo PAG"));
    FechaComEsc = true;
    AplicaMetadados(this);
    PedePasta = [](QString &pasta) { return telasseguradoras::PedePasta(pasta); };
    auto *v = new QVBoxLayout(this);
    v->addWidget(telasseguradoras::Titulo(this, QStringLiteral("Gerar Arquivo PAG (Registro de títulos pagos)")));
    auto *f = new QFormLayout;
    edtCompetencia = telasseguradoras::Mascara(this, "edtCompetencia", QStringLiteral("!99/9999;_"));
    auto *comp = new QHBoxLayout;
    comp->addWidget(edtCompetencia);
    comp->addWidget(new QLabel(QStringLiteral("(*) Mês de pagamento das parcelas"), this));
    comp->addStretch();
    f->addRow(QStringLiteral("Competência (*)"), comp);
    edtSorteio = telasseguradoras::Mascara(this, "edtSorteio", QStringLiteral("!99/99/9999;_"));
    f->addRow(QStringLiteral("Sorteio"), edtSorteio);
    edtValorTitulo = telasseguradoras::Texto(this, "edtValorTitulo", QStringLiteral("0,02880"));
    edtValorTitulo->setAlignment(Qt::AlignRight);
    f->addRow(QStringLiteral("Valor do título"), edtValorTitulo);
    edtCliente = telasseguradoras::Texto(this, "edtCliente", QStringLiteral("0045"));
    edtPlano = telasseguradoras::Texto(this, "edtPlano", QStringLiteral("4062"));
    f->addRow(QStringLiteral("Cliente"), edtCliente);
    f->addRow(QStringLiteral("Plano"), edtPlano);
    v->addLayout(f);
    telasseguradoras::BotoesDeArquivo(this, v, btnGerarArquivo, btnSalvar, btnExcluirArquivo);
    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setValue(0);
    v->addWidget(pbProgresso);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    v->addWidget(lblStatus);
    v->addWidget(new QLabel(QStringLiteral("Arquivos gerados:"), this));
    lsvArquivos = ui::ListaSomenteLeitura(this, "lsvArquivos",
                                      {QStringLiteral("Número"), QStringLiteral("Sorteio"), QStringLiteral("Dt. Geração"),
                                       QStringLiteral("Nº Remessa"), QStringLiteral("Cliente"), QStringLiteral("Plano")});
    v->addWidget(lsvArquivos);
    resize(720, 560);
    connect(btnGerarArquivo, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnGerarArquivoClick(); }); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnSalvarClick(); }); });
    connect(btnExcluirArquivo, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnExcluirArquivoClick(); }); });
}

void TfrmGerarArquivoPAG::FormShow()
{
    TfrmSimples::FormShow();
    edtCompetencia->setText(Local->DataServidor().date().toString(QStringLiteral("MM/yyyy")));
    MontaLista();
    edtSorteio->setFocus();
}

void TfrmGerarArquivoPAG::MontaLista()
{
    lsvArquivos->clear();
    auto q = db::NovaQuery(QStringLiteral("select idArquivo, nnArquivo, dtSorteio, dtGeracao, nnRemessa, cdCliente, cdPlano"
                                          " from cntArquivoMAPFRE_PAG order by nnArquivo"));
    for (q->first(); !q->eof(); q->next()) {
        auto *it = new QTreeWidgetItem(lsvArquivos, {q->fieldByName(QStringLiteral("nnArquivo")).asString().trimmed(),
                                                     q->fieldByName(QStringLiteral("dtSorteio")).asDate().toString(QStringLiteral("dd/MM/yyyy")),
                                                     q->fieldByName(QStringLiteral("dtGeracao")).asDate().toString(QStringLiteral("dd/MM/yyyy")),
                                                     q->fieldByName(QStringLiteral("nnRemessa")).asString(),
                                                     q->fieldByName(QStringLiteral("cdCliente")).asString(),
                                                     q->fieldByName(QStringLiteral("cdPlano")).asString()});
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idArquivo")).asInteger());
    }
}

void TfrmGerarArquivoPAG::btnGerarArquivoClick()
{
    if (!telasseguradoras::ChecaCompetencia(edtCompetencia))
        return;
    const QDate sorteio = QDate::fromString(edtSorteio->text(), QStringLiteral("dd/MM/yyyy"));
    if (!sorteio.isValid() || sorteio.year() < 1900 || sorteio.year() > 2100) {
        Local->MSG_OK(QStringLiteral("A data de sorteio digitada é inválida."), true);
        edtSorteio->setFocus();
        return;
    }
    const auto valor = seguradoras::ValorTitulo(edtValorTitulo->text());
    if (!valor || *valor <= 0) {
        Local->MSG_OK(QStringLiteral("Digite um valor do título válido."), true);
        edtValorTitulo->setFocus();
        return;
    }
    int qt = 0;
    pbProgresso->setValue(0);
    lblStatus->clear();
    seguradoras::GeraPAG(sorteio, edtCliente->text().trimmed(), edtPlano->text().trimmed(), *valor, edtCompetencia->text(), &qt);
    pbProgresso->setMaximum(qMax(1, qt));
    telasseguradoras::Avanca(pbProgresso, lblStatus, qt);
    Local->MSG_OK(QStringLiteral("Geração concluída!"));   // the bar stays full: the run is done
    MontaLista();
}

void TfrmGerarArquivoPAG::btnSalvarClick()
{
    QTreeWidgetItem *it = telasseguradoras::ArquivoEscolhido(lsvArquivos, QStringLiteral("salvar"));
    if (!it)
        return;
    QString pasta;
    if (!PedePasta(pasta))
        return;
    const int id = it->data(0, Qt::UserRole).toInt();
    const seguradoras::ArquivoPAG a = seguradoras::LePAG(id);
    int maiorLote = 0;
    const QList<seguradoras::TituloPAG> titulos = seguradoras::TitulosDoPAG(id, &maiorLote);
    pbProgresso->setValue(0);
    pbProgresso->setMaximum(qMax(1, int(titulos.size())));
    seguradoras::GravaArquivoTexto(QDir(pasta).filePath(seguradoras::NomeArquivoPAG(a)), seguradoras::LinhasPAG(a, titulos, maiorLote));
    telasseguradoras::Avanca(pbProgresso, lblStatus, titulos.size());
    Local->MSG_OK(QStringLiteral("Geração concluída!"));   // the bar stays full: the run is done
}

void TfrmGerarArquivoPAG::btnExcluirArquivoClick()
{
    const int id = telasseguradoras::ArquivoAExcluir(lsvArquivos);
    if (id <= 0)
        return;
    seguradoras::ExcluiPAG(id);
    MontaLista();
}
