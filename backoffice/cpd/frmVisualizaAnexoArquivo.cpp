/*
 * Shows one attachment request: a header of contract and holder data above a list of the request's
 * files. MontaSolicitacao reads the header with one query and then calls MontaArquivosAnexos,
 * which reads the files with another; both use idSolicitacao, so it must be set first. Each row
 * keeps the stored path in a hidden column. The double click reads that path back to download one
 * file, and the button collects the paths of all rows for the file viewer.
 */
#include "backoffice/cpd/frmVisualizaAnexoArquivo.h"

#include "core/Local.h"
#include "core/db/Query.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Column positions in lvAnexos; they must follow the order of the header labels set in the
// constructor.
enum ColunaAnexo { caArquivo = 0, caTamanho = 1, caTipo = 2, caCaminho = 3 };

// A null value gives an empty text, and so does one that does not convert to a date, because an
// invalid QDate formats as empty. Any time of day is dropped.
QString dataTexto(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TfrmVisualizaAnexoArquivo::TfrmVisualizaAnexoArquivo(QWidget *parent)
    : TfrmVisualizadorCPD(QStringLiteral("frmVisualizaAnexoArquivo"), QStringLiteral("Visualiza Anexo Arquivo"), true, parent)
{
    auto *g = new QGridLayout;
    int linha = 0;
    // Places a caption and its value side by side, two pairs to a grid row. The row advances only
    // after a call with coluna 1, so calls must alternate 0 and 1: lblFilial (0) lands on row 1,
    // columns 0 and 1, then lblFilialAdm (1) takes columns 2 and 3 of that row and moves on to row
    // 2.
    auto campo = [&](const QString &rotulo, const QString &nome, int coluna) {
        auto *valor = new QLabel(this);
        valor->setObjectName(nome);
        valor->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto *r = new QLabel(rotulo, this);
        r->setStyleSheet(QStringLiteral("font-weight: bold;"));
        g->addWidget(r, linha, coluna * 2);
        g->addWidget(valor, linha, coluna * 2 + 1);
        if (coluna == 1)
            ++linha;
        return valor;
    };
    lblContrato = campo(QStringLiteral("Nº Contrato: "), QStringLiteral("lblContrato"), 0);
    lblAdesao = campo(QStringLiteral("Data de Adesão:"), QStringLiteral("lblAdesao"), 1);
    lblFilial = campo(QStringLiteral("Filial:"), QStringLiteral("lblFilial"), 0);
    lblFilialAdm = campo(QStringLiteral("Filial Adm do Contrato:"), QStringLiteral("lblFilialAdm"), 1);
    lblTaxa = campo(QStringLiteral("Possui Taxa:"), QStringLiteral("lblTaxa"), 0);
    lblTipoSolicitacao = campo(QStringLiteral("Tipo de Solicitação:"), QStringLiteral("lblTipoSolicitacao"), 1);
    // Fixed text: MontaSolicitacao does not fill this label.
    lblTipoSolicitacao->setText(QStringLiteral("Solicitação"));
    lblSolicitante = campo(QStringLiteral("Usuário Solicitante:"), QStringLiteral("lblSolicitante"), 0);
    lblDtSolicitacao = campo(QStringLiteral("Data da Solicitação:"), QStringLiteral("lblDtSolicitacao"), 1);
    lblTitular = campo(QStringLiteral("Nome do Títular:"), QStringLiteral("lblTitular"), 0);
    lblnascimento = campo(QStringLiteral("Nascimento:"), QStringLiteral("lblnascimento"), 1);
    lblRG = campo(QStringLiteral("RG:"), QStringLiteral("lblRG"), 0);
    lblCpf = campo(QStringLiteral("CPF:"), QStringLiteral("lblCpf"), 1);
    // Only the value columns take up spare width; the captions keep their own.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    Area->addLayout(g);

    Area->addWidget(new QLabel(QStringLiteral("Anexos:"), this));
    lvAnexos = new QTreeWidget(this);
    lvAnexos->setObjectName(QStringLiteral("lvAnexos"));
    lvAnexos->setRootIsDecorated(false);
    lvAnexos->setSelectionMode(QAbstractItemView::SingleSelection);
    lvAnexos->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Tamanho"), QStringLiteral("Tipo de Arquivo"),
                               QStringLiteral("caminho")});
    lvAnexos->setColumnWidth(caArquivo, 300);
    lvAnexos->setColumnWidth(caTamanho, 90);
    lvAnexos->setColumnWidth(caTipo, 200);
    // Hidden from the user but still filled, since the download and the viewer read the path from
    // it.
    lvAnexos->setColumnHidden(caCaminho, true);
    PreparaLista(lvAnexos);
    Area->addWidget(lvAnexos, 1);

    auto *h = new QHBoxLayout;
    btnAbrirVisualizador = new QPushButton(QStringLiteral("Abrir Visualizador de Arquivos"), this);
    btnAbrirVisualizador->setObjectName(QStringLiteral("btnAbrirVisualizador"));
    // Keeps Enter from pressing this button when the window is a dialog.
    btnAbrirVisualizador->setAutoDefault(false);
    h->addStretch();
    h->addWidget(btnAbrirVisualizador);
    Area->addLayout(h);
    resize(760, 330);

    connect(lvAnexos, &QTreeWidget::itemDoubleClicked, this, [this] { lvAnexosDblClick(); });
    connect(btnAbrirVisualizador, &QPushButton::clicked, this, [this] { btnAbrirVisualizadorClick(); });
}

// The contract and the person are inner joins, so a request lacking either gives no row; the other
// tables are left joins and only leave their own labels blank, as for a holder without a row in
// tbgPessoaFisica.
void TfrmVisualizaAnexoArquivo::MontaSolicitacao()
{
    ExecutaAcao([this] {
        db::Query q;
        q.setSQL(QStringLiteral(
            "select C.cdContrato, F.nmFilial, FA.nmFilialAdministrativa, C.dtAdesao as AdesaoContrato, P.nmPessoa,"
            " U.nmUsuario, S.dtSolicitacao, PF.dtNascimento, PF.cdRG, formatarCPF(PF.cdCPF) as cdCPF"
            " from cpdSolicitacao S"
            " join cntContrato C on C.idContrato = S.idContrato"
            " join tbgPessoa P on P.idPessoa = C.idPessoa"
            " left join tbgPessoaFisica PF on PF.idPessoa = P.idPessoa"
            " left join vwUsuario U on U.idUsuario = S.idUsuarioSolicita"
            " left join tbgFilial F on F.idFilial = C.idFilial"
            " left join tbgFilialAdministrativa FA on FA.idFilialAdministrativa = F.idFilialAdministrativa"
            " where S.idSolicitacao = :id"));
        q.bind(QStringLiteral("id"), idSolicitacao);
        Local->SalvaTextoSQL(&q, QStringLiteral("VisualizaAnexoArquivo_MontaSolicitacao.SQL"));
        q.open();
        // Without a row the labels keep the text they had.
        if (!q.isEmpty()) {
            auto t = [&q](const char *campo) { return q.fieldByName(QString::fromLatin1(campo)).asString().trimmed(); };
            lblContrato->setText(t("cdContrato"));
            lblAdesao->setText(dataTexto(q.fieldByName(QStringLiteral("AdesaoContrato")).value()));
            lblFilial->setText(t("nmFilial"));
            lblFilialAdm->setText(t("nmFilialAdministrativa"));
            lblTaxa->setText(QString());
            lblSolicitante->setText(t("nmUsuario"));
            lblDtSolicitacao->setText(dataTexto(q.fieldByName(QStringLiteral("dtSolicitacao")).value()));
            lblTitular->setText(t("nmPessoa"));
            lblnascimento->setText(dataTexto(q.fieldByName(QStringLiteral("dtNascimento")).value()));
            lblRG->setText(t("cdRG"));
            lblCpf->setText(t("cdCPF"));
        }
        q.close();
    });
    // The files are listed even when the header query found no row.
    MontaArquivosAnexos();
}

// Rows are appended without clearing the list, so a second call on the same window would show
// every file twice.
void TfrmVisualizaAnexoArquivo::MontaArquivosAnexos()
{
    ExecutaAcao([this] {
        db::Query q;
        // The left join keeps files that have no type; their type column stays blank.
        q.setSQL(QStringLiteral("select A.*, TA.nmTipoArquivo from cpdAnexoArquivo A"
                                " left join cntTipoArquivo TA on TA.idTipoArquivo = A.idTipoArquivo"
                                " where A.idSolicitacao = :id order by A.idAnexoArquivo"));
        q.bind(QStringLiteral("id"), idSolicitacao);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            auto *it = new QTreeWidgetItem(lvAnexos);
            it->setText(caArquivo, q.fieldByName(QStringLiteral("nmArquivo")).asString());
            it->setText(caTamanho, q.fieldByName(QStringLiteral("dsTamanho")).asString());
            it->setText(caTipo, q.fieldByName(QStringLiteral("nmTipoArquivo")).asString());
            it->setText(caCaminho, q.fieldByName(QStringLiteral("dsCaminho")).asString().trimmed());
            it->setData(0, Qt::UserRole, q.fieldByName(QStringLiteral("idAnexoArquivo")).asInteger());
        }
    });
}

void TfrmVisualizaAnexoArquivo::lvAnexosDblClick()
{
    QTreeWidgetItem *it = lvAnexos->currentItem();
    // In Qt the current item can exist without being selected, so both are checked.
    if (!it || !it->isSelected())
        return;
    const QString caminho = it->text(caCaminho);
    // A stored web address is used as it is, and only over HTTPS; anything else is an object of the
    // request files' folder in cloud storage.
    if (caminho.left(4).compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 &&
        !caminho.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        Local->MSG_OK(QStringLiteral("ERRO: o endereço do arquivo não é seguro (HTTPS)."), true);
        return;
    }
    // Saved under the stored name's own file name: a stored name never leads out of the chosen folder.
    const QString nome = QFileInfo(QString(caminho).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    // Only the local name is shortened: "2020\doc\a.pdf" is saved as "a.pdf", while the full
    // stored path still says where to fetch it. The backslashes are turned first because QFileInfo
    // splits on them only on Windows.
    BaixaArquivo(nome, caminho, PastaNaNuvem(), QStringLiteral("Selecione uma pasta para baixar os arquivos:"),
                 QStringLiteral("Download concluído!"));
}

void TfrmVisualizaAnexoArquivo::btnAbrirVisualizadorClick()
{
    // Takes the rows in list order, selected or not, pairing the shown name with the stored path.
    QList<QPair<QString, QString>> arquivos;
    for (int i = 0; i < lvAnexos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = lvAnexos->topLevelItem(i);
        arquivos << qMakePair(it->text(caArquivo), it->text(caCaminho));
    }
    // Stops with a message so that the viewer is not opened with nothing to show.
    if (arquivos.isEmpty()) {
        Local->MSG_OK(QStringLiteral("A solicitação não tem arquivos anexados."));
        return;
    }
    AbreVisualizadorDeArquivos(arquivos, PastaNaNuvem());
}
